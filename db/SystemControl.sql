-- SystemControl: the elderly programme. Its tables come with the elderly windows.
PRAGMA user_version = 1;

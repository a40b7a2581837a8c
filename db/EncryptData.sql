-- The citizen-ID encryption file: the IDs to encipher and one row per run.
-- K_DecryptDate is set when a run's encipherment is undone: the IDs are
-- enciphered while some run has none, and the latest such run holds the key.
CREATE TABLE EncryptData (
  RulePID TEXT COLLATE NOCASE
);
CREATE TABLE EncryptDetail (
  K_Decode TEXT COLLATE NOCASE,
  K_Station TEXT COLLATE NOCASE,
  K_BookNo TEXT COLLATE NOCASE,
  K_SendDate TEXT,
  K_EncryptDate TEXT,
  K_Encrypter TEXT COLLATE NOCASE,
  K_DecryptDate TEXT
);

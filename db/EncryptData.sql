-- The citizen-ID encryption file: the IDs to encipher and one row per run.
CREATE TABLE EncryptData (
  RulePID TEXT COLLATE NOCASE
);
CREATE TABLE EncryptDetail (
  K_Decode TEXT COLLATE NOCASE,
  K_Station TEXT COLLATE NOCASE,
  K_BookNo TEXT COLLATE NOCASE,
  K_SendDate TEXT,
  K_EncryptDate TEXT,
  K_Encrypter TEXT COLLATE NOCASE
);

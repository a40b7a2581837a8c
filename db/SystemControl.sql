-- SystemControl: the elderly programme. Its tables come with the elderly windows.
PRAGMA user_version = 1;

-- Elderly oral examinations, one per citizen ID. The column order is the
-- field order of the F1 export file: keep it. No unique key: the provincial
-- import decides what to do with repeats.
CREATE TABLE GeneralHistory (
  PID TEXT COLLATE NOCASE,
  Name TEXT COLLATE NOCASE,
  Gender TEXT COLLATE NOCASE,
  Age INTEGER,
  UpperAnteriorTotal INTEGER,
  UpperAnteriorDecay INTEGER,
  UpperAnteriorMobility INTEGER,
  LowerAnteriorTotal INTEGER,
  LowerAnteriorDecay INTEGER,
  LowerAnteriorMobility INTEGER,
  UpperPosteriorTotal INTEGER,
  UpperPosteriorDecay INTEGER,
  UpperPosteriorMobility INTEGER,
  LowerPosteriorTotal INTEGER,
  LowerPosteriorDecay INTEGER,
  LowerPosteriorMobility INTEGER,
  ServiceAccessibility TEXT COLLATE NOCASE,
  DentureType TEXT COLLATE NOCASE,
  UpperTP INTEGER,
  LowerTP INTEGER,
  WorkingDuration INTEGER,
  Functionality INTEGER,
  Examiner TEXT COLLATE NOCASE,
  CUP_Code TEXT COLLATE NOCASE,
  ArtNo TEXT COLLATE NOCASE,
  ExamDate TEXT,
  ExportFlag INTEGER DEFAULT 0,
  ExportDate TEXT,
  FlagDelete TEXT COLLATE NOCASE DEFAULT '1',
  DeletePerson TEXT COLLATE NOCASE,
  DeleteDate TEXT,
  FlagEdit TEXT COLLATE NOCASE,
  EditPerson TEXT COLLATE NOCASE,
  EditDate TEXT,
  YEARS TEXT COLLATE NOCASE
);
CREATE INDEX GeneralHistory_PID ON GeneralHistory (PID);

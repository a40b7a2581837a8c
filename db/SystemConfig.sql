-- SystemConfig: the school programme, the installation's settings and its users.
-- Dates are ISO text (Gregorian); Yes/No columns hold 1 or 0.
CREATE TABLE InitialSetup (
  Province_Code TEXT COLLATE NOCASE,
  Cup_Code TEXT COLLATE NOCASE,
  Cup_Name TEXT COLLATE NOCASE,
  ComputerNumber TEXT COLLATE NOCASE,
  Province_Name TEXT COLLATE NOCASE,
  UserName TEXT COLLATE NOCASE,
  UserNo TEXT COLLATE NOCASE
);
CREATE TABLE CupDetail (
  ID INTEGER,
  Province TEXT COLLATE NOCASE,
  Cup_Detail TEXT COLLATE NOCASE,
  Cup_Type TEXT COLLATE NOCASE,
  Cup_Code TEXT COLLATE NOCASE,
  Cup_Name TEXT COLLATE NOCASE,
  Province_Code TEXT COLLATE NOCASE,
  Province_Name TEXT COLLATE NOCASE
);
CREATE INDEX CupDetail_Cup_Code ON CupDetail (Cup_Code);
CREATE INDEX CupDetail_Province_Code ON CupDetail (Province_Code);
CREATE TABLE BasicData (
  UserName TEXT COLLATE NOCASE,
  UserID TEXT COLLATE NOCASE,
  UserRight TEXT COLLATE NOCASE,
  AdminRight INTEGER DEFAULT 0,
  StockRight INTEGER DEFAULT 0,
  Password TEXT COLLATE NOCASE
);
CREATE TABLE DentistDetail (
  PermitNo TEXT COLLATE NOCASE CONSTRAINT PK_PermitNo PRIMARY KEY,
  DentistName TEXT COLLATE NOCASE
);
CREATE TABLE GeneralHistory (
  PID TEXT COLLATE NOCASE,
  RecordDate TEXT,
  PatientName TEXT COLLATE NOCASE,
  PatientAge INTEGER,
  BirthDate TEXT,
  PatientGender TEXT COLLATE NOCASE,
  School TEXT COLLATE NOCASE,
  SchoolCode TEXT COLLATE NOCASE,
  SchoolClass TEXT COLLATE NOCASE,
  S_Tel TEXT COLLATE NOCASE,
  P_Address TEXT COLLATE NOCASE,
  P_Moo TEXT COLLATE NOCASE,
  P_Soi TEXT COLLATE NOCASE,
  P_Road TEXT COLLATE NOCASE,
  P_Tambon TEXT COLLATE NOCASE,
  P_Amphur TEXT COLLATE NOCASE,
  P_Province TEXT COLLATE NOCASE,
  P_Zip TEXT COLLATE NOCASE,
  ExamDate TEXT,
  ParentName TEXT COLLATE NOCASE,
  PatientPhone TEXT COLLATE NOCASE,
  [16] TEXT COLLATE NOCASE,
  [26] TEXT COLLATE NOCASE,
  [36] TEXT COLLATE NOCASE,
  [46] TEXT COLLATE NOCASE,
  Scaling INTEGER,
  Filling INTEGER,
  Extraction INTEGER,
  Exam_Fname TEXT COLLATE NOCASE,
  Exam_Lname TEXT COLLATE NOCASE,
  CUP_ID TEXT COLLATE NOCASE,
  Dent_ID TEXT COLLATE NOCASE,
  Modify_Date TEXT,
  Modify_By TEXT COLLATE NOCASE,
  UserName TEXT COLLATE NOCASE,
  Cup_Code TEXT COLLATE NOCASE,
  ExportFlag INTEGER DEFAULT 0,
  ExportDate TEXT,
  [17] TEXT COLLATE NOCASE,
  [27] TEXT COLLATE NOCASE,
  [37] TEXT COLLATE NOCASE,
  [47] TEXT COLLATE NOCASE,
  years TEXT COLLATE NOCASE,
  FlagDelete TEXT COLLATE NOCASE DEFAULT '1',
  FlagEdit TEXT COLLATE NOCASE,
  EditPerson TEXT COLLATE NOCASE,
  EditDate TEXT,
  ReportFlag TEXT COLLATE NOCASE,
  ReportDate TEXT,
  -- The day the provincial office corrected or withdrew the row, and the
  -- columns it changed (separated by ","): a unit's later version of the
  -- row keeps the office's values there.
  OfficeEditDate TEXT,
  OfficeEditFields TEXT,
  -- The version of the unit file the row was last written from (its
  -- run day and place among the files of one name): only a later one
  -- rewrites the row.
  ImportVersion TEXT
);
-- The review windows: a period of every unit, one unit's period, a pupil's
-- school and class beside its sealed teeth, the counts of a programme year.
CREATE INDEX GeneralHistory_ExamDate ON GeneralHistory (ExamDate, FlagDelete, SchoolClass, PID, School);
CREATE INDEX GeneralHistory_Cup_Code_ExamDate ON GeneralHistory (Cup_Code, ExamDate);
-- A pupil's rows by the citizen ID: this index and the one below both
-- start with it, so the ID needs no index of its own.
CREATE INDEX GeneralHistory_PID_School ON GeneralHistory (PID, School, SchoolClass);
-- A chart's grade at the import: the pupil's general history of the chart's
-- examination day, read from the index alone.
-- Also what an import asks of a chart's, sealing's or plan's pupil, from the index alone.
CREATE INDEX GeneralHistory_PID_ExamDate_Unit ON GeneralHistory (PID, ExamDate, SchoolClass, Cup_Code, FlagDelete);
-- A programme year's live pupils per unit and class (the all-unit summary,
-- a unit's counts), from the index alone.
CREATE INDEX GeneralHistory_years_Unit_Live ON GeneralHistory (years, Cup_Code, SchoolClass, FlagDelete);
-- A print by school read one school at a time. By the name's own letters,
-- which compare faster than without case: every imported pupil adds a key.
CREATE INDEX GeneralHistory_SchoolName ON GeneralHistory (School COLLATE BINARY);
CREATE TABLE ToothExamination (
  PID TEXT COLLATE NOCASE,
  ExamDate TEXT,
  UserName TEXT COLLATE NOCASE,
  Cup_Code TEXT COLLATE NOCASE,
  RecordDate TEXT,
  [18] TEXT COLLATE NOCASE,
  [17] TEXT COLLATE NOCASE,
  [16] TEXT COLLATE NOCASE,
  [15] TEXT COLLATE NOCASE,
  [14] TEXT COLLATE NOCASE,
  [13] TEXT COLLATE NOCASE,
  [12] TEXT COLLATE NOCASE,
  [11] TEXT COLLATE NOCASE,
  [21] TEXT COLLATE NOCASE,
  [22] TEXT COLLATE NOCASE,
  [23] TEXT COLLATE NOCASE,
  [24] TEXT COLLATE NOCASE,
  [25] TEXT COLLATE NOCASE,
  [26] TEXT COLLATE NOCASE,
  [27] TEXT COLLATE NOCASE,
  [28] TEXT COLLATE NOCASE,
  [38] TEXT COLLATE NOCASE,
  [37] TEXT COLLATE NOCASE,
  [36] TEXT COLLATE NOCASE,
  [35] TEXT COLLATE NOCASE,
  [34] TEXT COLLATE NOCASE,
  [33] TEXT COLLATE NOCASE,
  [32] TEXT COLLATE NOCASE,
  [31] TEXT COLLATE NOCASE,
  [41] TEXT COLLATE NOCASE,
  [42] TEXT COLLATE NOCASE,
  [43] TEXT COLLATE NOCASE,
  [44] TEXT COLLATE NOCASE,
  [45] TEXT COLLATE NOCASE,
  [46] TEXT COLLATE NOCASE,
  [47] TEXT COLLATE NOCASE,
  [48] TEXT COLLATE NOCASE,
  TopicalFluoride INTEGER,
  Food INTEGER,
  CleanTooth INTEGER,
  OHI INTEGER,
  ExportFlag INTEGER DEFAULT 0,
  years TEXT COLLATE NOCASE,
  SchoolClass TEXT COLLATE NOCASE,
  School TEXT COLLATE NOCASE,
  ExportDate TEXT,
  FlagDelete TEXT COLLATE NOCASE DEFAULT '1',
  FlagEdit TEXT COLLATE NOCASE,
  EditPerson TEXT COLLATE NOCASE,
  EditDate TEXT,
  ReportFlag TEXT COLLATE NOCASE,
  ReportDate TEXT,
  -- The day the provincial office corrected or withdrew the row, and the
  -- columns it changed (separated by ","): a unit's later version of the
  -- row keeps the office's values there.
  OfficeEditDate TEXT,
  OfficeEditFields TEXT,
  -- The version of the unit file the row was last written from (its
  -- run day and place among the files of one name): only a later one
  -- rewrites the row.
  ImportVersion TEXT
);
CREATE INDEX ToothExamination_PID ON ToothExamination (PID, SchoolClass);
CREATE INDEX ToothExamination_Cup_Code_ExamDate ON ToothExamination (Cup_Code, ExamDate);
CREATE TABLE VivirozHistory (
  PatientPID TEXT COLLATE NOCASE,
  ArtID TEXT COLLATE NOCASE,
  ToothNumber TEXT COLLATE NOCASE,
  DentistName TEXT COLLATE NOCASE,
  PermitNo TEXT COLLATE NOCASE,
  ClinicName TEXT COLLATE NOCASE,
  ClinicCode TEXT COLLATE NOCASE,
  VivirozDate TEXT,
  VivirozHistory TEXT COLLATE NOCASE,
  PayFlag TEXT COLLATE NOCASE,
  UserName TEXT COLLATE NOCASE,
  Cup_Code TEXT COLLATE NOCASE,
  ExportFlag INTEGER DEFAULT 0,
  ExportDate TEXT,
  RecordDate TEXT,
  years TEXT COLLATE NOCASE,
  FlagDelete TEXT COLLATE NOCASE DEFAULT '1',
  FlagEdit TEXT COLLATE NOCASE,
  EditDate TEXT,
  ReportFlag TEXT COLLATE NOCASE,
  ReportDate TEXT,
  ReportPeriod INTEGER,
  -- As in GeneralHistory: the office's correction or withdrawal.
  OfficeEditDate TEXT,
  OfficeEditFields TEXT
);
-- A pupil's teeth: the import's look-up, and the prints' join, which
-- finds a tooth's deletion mark and day in the index without reading its row.
CREATE INDEX VivirozHistory_PatientPID_Dated ON VivirozHistory (PatientPID, ToothNumber, FlagDelete, VivirozDate);
CREATE INDEX VivirozHistory_VivirozDate ON VivirozHistory (VivirozDate, FlagDelete, PatientPID);
-- A unit's sealed teeth by day; its live ones counted from the index alone.
CREATE INDEX VivirozHistory_Unit_Dated_Live ON VivirozHistory (Cup_Code, VivirozDate, FlagDelete);
CREATE INDEX VivirozHistory_years_Cup_Code ON VivirozHistory (years, Cup_Code, PatientPID);
CREATE INDEX VivirozHistory_years_FlagDelete ON VivirozHistory (years, FlagDelete, Cup_Code, PatientPID);
CREATE INDEX VivirozHistory_ArtID ON VivirozHistory (ArtID);
CREATE TABLE Filling_History (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  PID TEXT COLLATE NOCASE,
  Cup_Code TEXT COLLATE NOCASE,
  SchoolClass TEXT COLLATE NOCASE,
  Operate_Date TEXT,
  Operator TEXT COLLATE NOCASE,
  ToothNumber_Filling TEXT COLLATE NOCASE,
  ToothNumber_Extraction TEXT COLLATE NOCASE,
  Scaling TEXT COLLATE NOCASE,
  CompleteCase TEXT COLLATE NOCASE,
  Years TEXT COLLATE NOCASE,
  ExportFlag INTEGER DEFAULT 0,
  ExportDate TEXT,
  CompleteDate TEXT,
  Filling_History TEXT COLLATE NOCASE,
  Extraction_History TEXT COLLATE NOCASE,
  Scaling_History TEXT COLLATE NOCASE,
  Pulp_Treatment TEXT COLLATE NOCASE,
  ToothNumber_PulpTreatment TEXT COLLATE NOCASE,
  Pulp_History TEXT COLLATE NOCASE,
  TopicalFluoride TEXT COLLATE NOCASE,
  TopicalFluoride_History TEXT COLLATE NOCASE,
  Food TEXT COLLATE NOCASE,
  Food_History TEXT COLLATE NOCASE,
  CleanTooth TEXT COLLATE NOCASE,
  CleanTooth_History TEXT COLLATE NOCASE,
  OHI TEXT COLLATE NOCASE,
  OHI_History TEXT COLLATE NOCASE
);
CREATE INDEX Filling_History_PID ON Filling_History (PID);
CREATE TABLE Accpid (
  PID TEXT COLLATE NOCASE
);

-- Reference rows.
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (1, '8000-นครศรีธรรมราช', '10701-โรงพยาบาลบ้านนาเดิม', 'ในสังกัด สป.', '10701', 'โรงพยาบาลบ้านนาเดิม', '8000', 'นครศรีธรรมราช');
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (2, '8000-นครศรีธรรมราช', '10702-โรงพยาบาลเขาพนม', 'ในสังกัด สป.', '10702', 'โรงพยาบาลเขาพนม', '8000', 'นครศรีธรรมราช');
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (3, '8000-นครศรีธรรมราช', '10703-โรงพยาบาลทุ่งใหญ่', 'ในสังกัด สป.', '10703', 'โรงพยาบาลทุ่งใหญ่', '8000', 'นครศรีธรรมราช');
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (4, '9000-สงขลา', '10801-โรงพยาบาลคลองหอย', 'ในสังกัด สป.', '10801', 'โรงพยาบาลคลองหอย', '9000', 'สงขลา');
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (5, '9000-สงขลา', '10802-โรงพยาบาลนาหม่อม', 'ในสังกัด สป.', '10802', 'โรงพยาบาลนาหม่อม', '9000', 'สงขลา');
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (6, '9000-สงขลา', '10803-โรงพยาบาลสทิงพระ', 'ในสังกัด สป.', '10803', 'โรงพยาบาลสทิงพระ', '9000', 'สงขลา');
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (7, '9000-สงขลา', '10804-โรงพยาบาลระโนด', 'ในสังกัด สป.', '10804', 'โรงพยาบาลระโนด', '9000', 'สงขลา');
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (8, '5000-เชียงใหม่', '10901-โรงพยาบาลสันทราย', 'ในสังกัด สป.', '10901', 'โรงพยาบาลสันทราย', '5000', 'เชียงใหม่');
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (9, '5000-เชียงใหม่', '10902-โรงพยาบาลแม่ริม', 'ในสังกัด สป.', '10902', 'โรงพยาบาลแม่ริม', '5000', 'เชียงใหม่');
INSERT INTO CupDetail (ID, Province, Cup_Detail, Cup_Type, Cup_Code, Cup_Name, Province_Code, Province_Name) VALUES (10, '5000-เชียงใหม่', '10903-โรงพยาบาลดอยสะเก็ด', 'ในสังกัด สป.', '10903', 'โรงพยาบาลดอยสะเก็ด', '5000', 'เชียงใหม่');
INSERT INTO Accpid (PID) VALUES ('1100000000012');
INSERT INTO Accpid (PID) VALUES ('3100100000015');
INSERT INTO Accpid (PID) VALUES ('5800200000039');

-- The first administrator: name "admin", password "admin" (enciphered).
INSERT INTO BasicData (UserName, UserID, UserRight, AdminRight, StockRight, Password) VALUES ('admin', '', 'ผู้ดูแลระบบ', 1, 0, 'ฆทมปท');

-- The payment report of the About box and the payment window: payment
-- details per unit, filled from outside the program.
CREATE TABLE VivirozPayDetail (
  Province_Code TEXT COLLATE NOCASE,
  Province_Name TEXT COLLATE NOCASE,
  Cup_Code TEXT COLLATE NOCASE,
  Cup_Name TEXT COLLATE NOCASE,
  PayPeriod TEXT COLLATE NOCASE,
  TotalCase INTEGER,
  TotalTeeth INTEGER,
  PayRate REAL,
  PayAmount REAL,
  PayDate TEXT
);

-- The sealant window's school list: each school name typed there, once.
CREATE TABLE SchoolDetail (
  School TEXT COLLATE NOCASE
);

-- The export windows' period counters (frmExport): one row, updated in place.
CREATE TABLE MaxNumber (
  GeneralMaxNumber INTEGER,
  GeneralLastExportDate TEXT,
  GeneralDentureMaxNumber INTEGER,
  GeneralDentureMaxNumberDate TEXT
);
INSERT INTO MaxNumber (GeneralMaxNumber, GeneralLastExportDate, GeneralDentureMaxNumber, GeneralDentureMaxNumberDate) VALUES (0, NULL, 0, NULL);

-- The sealant window's clinic list: a clinic's licence code (or a public
-- hospital's HCode, up to 50 characters) and its name (up to 255); one row
-- per code, kept by the window.
CREATE TABLE ClinicDetail (
  ClinicCode TEXT COLLATE NOCASE,
  ClinicName TEXT COLLATE NOCASE
);

-- The import log of a provincial office: one row per imported unit file,
-- also when nothing was added. Cup_Code is cut from the file's name.
CREATE TABLE ImportSummary (
  FileName TEXT COLLATE NOCASE,
  ImportType TEXT COLLATE NOCASE,
  Cup_Code TEXT COLLATE NOCASE,
  TotalA INTEGER,
  TotalC INTEGER,
  ImportDate TEXT
);

-- The last import log row an earlier build wrote (rowid): made, with its
-- row, by the first start of a build that has it; a new installation's
-- holds 0. A file whose import logged up to that row took none of its
-- lines may be imported again; a later import's refusals stand.
CREATE TABLE ImportSummaryBeforeUpgrade (
  LastRowid INTEGER
);
INSERT INTO ImportSummaryBeforeUpgrade (LastRowid) SELECT ifnull(max(rowid), 0) FROM ImportSummary;

-- The archive copy of an import whose rows and log row were committed
-- together with this row, while the copy still has its temporary name
-- (ArchiveFile with ".part" added). The copy is renamed and the imported
-- file removed right after the commit; a row left here by a program that
-- ended in between is finished at the next start or import.
CREATE TABLE ImportArchiveCopy (
  Counter INTEGER PRIMARY KEY AUTOINCREMENT,
  ArchiveFile TEXT,
  SourceFile TEXT
);

-- Each unit's target in sealed teeth, kept by the provincial office; one row
-- per unit (the office's own entry under its province code and "X").
CREATE TABLE CupTarget (
  Cup_Code TEXT COLLATE NOCASE,
  Cup_Name TEXT COLLATE NOCASE,
  TargetDate TEXT,
  Target INTEGER
);

-- The audit list of a sealed-tooth draw: one row per drawn tooth; Result
-- "1" passed, "0" failed, empty until the field check. Month and year are
-- kept as text ("5", "2011") so that every reader finds them by the same text.
CREATE TABLE AuditSummary (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Cup_Code TEXT COLLATE NOCASE,
  PID TEXT COLLATE NOCASE,
  ToothNumber TEXT COLLATE NOCASE,
  Result TEXT COLLATE NOCASE,
  AuditDate TEXT,
  month_Random TEXT COLLATE NOCASE,
  year_Random TEXT COLLATE NOCASE
);
CREATE INDEX AuditSummary_Cup_Code ON AuditSummary (Cup_Code, month_Random, year_Random);

-- The monthly header of a draw: at most one row per unit, month and year
-- (the draw's save refuses a second one).
CREATE TABLE AuditCheck (
  Cup_Code TEXT COLLATE NOCASE,
  Month_Audit TEXT COLLATE NOCASE,
  Month_Name TEXT COLLATE NOCASE,
  Year_Audit TEXT COLLATE NOCASE,
  TotalCase INTEGER,
  TotalPass INTEGER
);
CREATE INDEX AuditCheck_Cup_Code ON AuditCheck (Cup_Code, Month_Audit, Year_Audit);

-- The population of the audit draw: one row per sealing record, withdrawn
-- ones ("3") left out, with the contact data of the pupil's latest live
-- general history (empty without one), so that a pupil with two general
-- histories never counts a tooth twice. SealingRowid keeps ties in the
-- order the sealings were recorded.
CREATE VIEW Random AS
SELECT v.PatientPID AS PatientPID, v.ToothNumber AS ToothNumber, v.ClinicName AS ClinicName,
       v.VivirozDate AS VivirozDate, v.Cup_Code AS Cup_Code, v.FlagDelete AS FlagDelete,
       g.PatientName AS PatientName, g.School AS School, g.S_Tel AS S_Tel,
       g.ParentName AS ParentName, g.PatientPhone AS PatientPhone,
       v.rowid AS SealingRowid
FROM VivirozHistory v
LEFT JOIN GeneralHistory g ON g.rowid = (
  SELECT h.rowid FROM GeneralHistory h
  WHERE h.PID = v.PatientPID AND h.FlagDelete = '1'
  ORDER BY h.ExamDate DESC, h.rowid DESC LIMIT 1)
WHERE ifnull(v.VivirozHistory, '') <> '3';

-- One row per closed reporting period of the payment window, labelled with
-- the month name and Buddhist-era year chosen when it was closed.
CREATE TABLE ProjectSummary (
  Month TEXT COLLATE NOCASE,
  Year TEXT COLLATE NOCASE,
  TotalPrimary1 INTEGER,
  TotalPrimary3 INTEGER,
  TotalViviroz INTEGER
);

-- The national results per province: current counts, targets (filled in by
-- the office) and the progress figures worked out from them.
CREATE TABLE TargetByDetail (
  Province TEXT COLLATE NOCASE,
  TotalP1 INTEGER,
  TotalP3 INTEGER,
  SumExam INTEGER,
  ExamProgress REAL,
  TotalVivirozByCase INTEGER,
  P1 INTEGER,
  VivirozProgressByCase REAL,
  TotalViviroz INTEGER,
  VivirozTarget INTEGER,
  VivirozProgress REAL
);
INSERT INTO TargetByDetail (Province) VALUES ('นครศรีธรรมราช');
INSERT INTO TargetByDetail (Province) VALUES ('สงขลา');
INSERT INTO TargetByDetail (Province) VALUES ('เชียงใหม่');

-- Sealed cases per unit, filled from outside the program.
CREATE TABLE SumCaseOfViviroz (
  Cup_Code TEXT COLLATE NOCASE,
  Total INTEGER
);

-- The indicator table read by the map system: one row per unit to compute,
-- fifteen indicator texts and the month and year the run was labelled with.
CREATE TABLE GisSummary (
  Cup_Code TEXT COLLATE NOCASE,
  A1 TEXT, A2 TEXT, A3 TEXT, A4 TEXT, A5 TEXT, A6 TEXT, A7 TEXT, A8 TEXT,
  A9 TEXT, A10 TEXT, A11 TEXT, A12 TEXT, A13 TEXT, A14 TEXT, A15 TEXT,
  Month INTEGER,
  Year TEXT COLLATE NOCASE
);
INSERT INTO GisSummary (Cup_Code) VALUES ('10701');
INSERT INTO GisSummary (Cup_Code) VALUES ('10702');
INSERT INTO GisSummary (Cup_Code) VALUES ('10703');
INSERT INTO GisSummary (Cup_Code) VALUES ('10801');
INSERT INTO GisSummary (Cup_Code) VALUES ('10802');
INSERT INTO GisSummary (Cup_Code) VALUES ('10803');
INSERT INTO GisSummary (Cup_Code) VALUES ('10804');
INSERT INTO GisSummary (Cup_Code) VALUES ('10901');
INSERT INTO GisSummary (Cup_Code) VALUES ('10902');
INSERT INTO GisSummary (Cup_Code) VALUES ('10903');

-- The province draw's population: the rows of Random with the sealing
-- unit's province and the pupil's gender (of the same latest live general
-- history as the contact data).
CREATE VIEW GlobalRandom AS
SELECT r.*,
       (SELECT coalesce(nullif(c.Province_Code, ''), substr(c.Province, 1, 4)) FROM CupDetail c
        WHERE c.Cup_Code = r.Cup_Code LIMIT 1) AS Province_Code,
       (SELECT h.PatientGender FROM GeneralHistory h
        WHERE h.PID = r.PatientPID AND h.FlagDelete = '1'
        ORDER BY h.ExamDate DESC, h.rowid DESC LIMIT 1) AS PatientGender
FROM Random r;

-- The stored draws of the sealed-tooth audit (a draw window also makes it
-- when a database lacks it); shipped so that the view below always has it.
CREATE TABLE Random_Cup (ID INTEGER PRIMARY KEY AUTOINCREMENT,
  PatientPID TEXT COLLATE NOCASE, ToothNumber TEXT COLLATE NOCASE,
  ClinicName TEXT COLLATE NOCASE, PatientName TEXT COLLATE NOCASE,
  School TEXT COLLATE NOCASE, S_Tel TEXT COLLATE NOCASE,
  ParentName TEXT COLLATE NOCASE, PatientPhone TEXT COLLATE NOCASE,
  VivirozDate TEXT, Cup_Code TEXT COLLATE NOCASE, FlagDelete TEXT COLLATE NOCASE);

-- The kept province samples: stored draws whose Cup_Code is a province's
-- four-digit code rather than a unit's.
CREATE VIEW GlobalRandom_cup AS
SELECT rc.*, rc.Cup_Code AS Province_Code
FROM Random_Cup rc
WHERE length(rc.Cup_Code) = 4;

-- The files of an export run whose marks are committed, one row per copy,
-- until the file has its final name; a start or the next run finishes what
-- a crash left (the file's ".part" copy takes its name). Folder is relative
-- to the folder of this database. KeptName: the name the earlier file of
-- the same name was moved to by the run, so that the run's finish names it.
CREATE TABLE ExportRunFile (
  ID INTEGER PRIMARY KEY AUTOINCREMENT,
  Folder TEXT COLLATE NOCASE,
  FileName TEXT COLLATE NOCASE,
  KeptName TEXT COLLATE NOCASE
);

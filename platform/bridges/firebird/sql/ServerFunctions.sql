/*
  Server-side functions of the system's Firebird databases.

  The SQL of the system is written with SQLBase's @ functions; before a
  statement reaches Firebird they are renamed to the functions below, which
  take the same arguments and give the same results. Positions count from 0
  as in SQLBase; a NULL argument gives NULL, except for pisna.

  The database builder runs this script on every new database. On an
  existing database an administrator runs it with

      ISC_USER=SYSDBA ISC_PASSWORD=... isql-fb -ch WIN1250 -i ServerFunctions.sql host/port:/path/NAME.FDB

  It can be run again at any time: every function is created or replaced.
  Values that are no number, date or time where one is needed give NULL.
*/

SET TERM ^ ;

/* @SUBSTRING(string, start, length): length characters from position start (below 0: from 0). */
CREATE OR ALTER FUNCTION psubstring (s VARCHAR(8191) CHARACTER SET WIN1250, startpos INTEGER, len INTEGER)
RETURNS VARCHAR(8191) CHARACTER SET WIN1250
AS
BEGIN
  IF (s IS NULL OR startpos IS NULL OR len IS NULL) THEN
    RETURN NULL;
  IF (startpos < 0) THEN
    startpos = 0;
  IF (len <= 0 OR startpos >= CHAR_LENGTH(s)) THEN
    RETURN '';
  RETURN SUBSTRING(s FROM startpos + 1 FOR len);
END^

/* @MID(string, start, length): the same as @SUBSTRING. */
CREATE OR ALTER FUNCTION pmid (s VARCHAR(8191) CHARACTER SET WIN1250, startpos INTEGER, len INTEGER)
RETURNS VARCHAR(8191) CHARACTER SET WIN1250
AS
BEGIN
  RETURN psubstring(s, startpos, len);
END^

/* @LENGTH(string): number of characters (Windows-1250 bytes). */
CREATE OR ALTER FUNCTION plength (s VARCHAR(8191) CHARACTER SET WIN1250)
RETURNS INTEGER
AS
BEGIN
  IF (s IS NULL) THEN
    RETURN NULL;
  RETURN CHAR_LENGTH(s);
END^

/* @ISNA(value): 1 when the value is NULL, else 0. */
CREATE OR ALTER FUNCTION pisna (s VARCHAR(8191) CHARACTER SET WIN1250)
RETURNS INTEGER
AS
BEGIN
  IF (s IS NULL) THEN
    RETURN 1;
  RETURN 0;
END^

/* @SCAN(string, pattern): position of the first occurrence, -1 when absent. */
CREATE OR ALTER FUNCTION pscan (s VARCHAR(8191) CHARACTER SET WIN1250, pattern VARCHAR(8191) CHARACTER SET WIN1250)
RETURNS INTEGER
AS
BEGIN
  IF (s IS NULL OR pattern IS NULL) THEN
    RETURN NULL;
  RETURN POSITION(pattern COLLATE WIN1250 IN s COLLATE WIN1250) - 1;
END^

/* @REPEAT(string, count): the string count times. */
CREATE OR ALTER FUNCTION prepeat (s VARCHAR(8191) CHARACTER SET WIN1250, n INTEGER)
RETURNS VARCHAR(8191) CHARACTER SET WIN1250
AS
DECLARE result VARCHAR(8191) CHARACTER SET WIN1250 = '';
BEGIN
  IF (s IS NULL OR n IS NULL) THEN
    RETURN NULL;
  WHILE (n > 0) DO
  BEGIN
    result = result || s;
    n = n - 1;
  END
  RETURN result;
END^

/* @REPLACE(string, start, length, new): length characters from position start replaced by new. */
CREATE OR ALTER FUNCTION preplace (s VARCHAR(8191) CHARACTER SET WIN1250, startpos INTEGER, len INTEGER,
                                   news VARCHAR(8191) CHARACTER SET WIN1250)
RETURNS VARCHAR(8191) CHARACTER SET WIN1250
AS
BEGIN
  IF (s IS NULL) THEN
    RETURN NULL;
  IF (startpos IS NULL OR startpos < 0) THEN
    startpos = 0;
  IF (len IS NULL OR len < 0) THEN
    len = 0;
  IF (news IS NULL) THEN
    news = '';
  IF (startpos > CHAR_LENGTH(s)) THEN
    startpos = CHAR_LENGTH(s);
  RETURN LEFT(s, startpos) || news || SUBSTRING(s FROM startpos + len + 1);
END^

/* @ROUND(number, places): rounded half away from zero; negative places round left of the
   point. A binary fraction just below a half (2.675 stored as 2.67499...) counts as the half
   its decimal text shows. */
CREATE OR ALTER FUNCTION pround (x DOUBLE PRECISION, places INTEGER)
RETURNS DOUBLE PRECISION
AS
DECLARE scale DOUBLE PRECISION;
DECLARE scaled DOUBLE PRECISION;
BEGIN
  IF (x IS NULL) THEN
    RETURN NULL;
  IF (places IS NULL) THEN
    places = 0;
  IF (places > 15) THEN
    RETURN x;
  scale = POWER(10e0, places);
  scaled = ABS(x) * scale;
  scaled = FLOOR(scaled + 0.5e0 + scaled * 1e-15);
  IF (x < 0) THEN
    scaled = -scaled;
  RETURN scaled / scale;
END^

/* @VALUE(string): the number a text of digits, sign and decimal point (or comma) stands for. */
CREATE OR ALTER FUNCTION pvalue (s VARCHAR(8191) CHARACTER SET WIN1250)
RETURNS DOUBLE PRECISION
AS
BEGIN
  IF (s IS NULL) THEN
    RETURN NULL;
  s = REPLACE(TRIM(s), ',', '.');
  IF (s STARTING WITH '+') THEN
    s = SUBSTRING(s FROM 2);
  IF (s = '' OR s STARTING WITH '+' OR s STARTING WITH ' ') THEN
    RETURN NULL;
  RETURN CAST(s AS DOUBLE PRECISION);
  WHEN ANY DO
    RETURN NULL;
END^

/* @TIMEVALUE(string): the time of day of a text hh:mm[:ss[.fff]], also after a date and a
   blank, with an optional AM or PM. */
CREATE OR ALTER FUNCTION ptimevalue (s VARCHAR(8191) CHARACTER SET WIN1250)
RETURNS TIME
AS
DECLARE t VARCHAR(8191) CHARACTER SET WIN1250;
DECLARE suffix VARCHAR(2) CHARACTER SET WIN1250 = '';
DECLARE result TIME;
BEGIN
  IF (s IS NULL) THEN
    RETURN NULL;
  t = UPPER(TRIM(s));
  IF (t LIKE '%AM' OR t LIKE '%PM') THEN
  BEGIN
    suffix = RIGHT(t, 2);
    t = TRIM(LEFT(t, CHAR_LENGTH(t) - 2));
  END
  /* A date in front: only the time counts. */
  IF (POSITION(' ' IN t) > 0) THEN
    t = TRIM(SUBSTRING(t FROM POSITION(' ' IN t) + 1));
  IF (POSITION(':' IN t) = 0) THEN
    RETURN NULL;
  result = CAST(t AS TIME);
  IF (suffix = 'PM' AND EXTRACT(HOUR FROM result) < 12) THEN
    result = DATEADD(12 HOUR TO result);
  IF (suffix = 'AM' AND EXTRACT(HOUR FROM result) = 12) THEN
    result = DATEADD(-12 HOUR TO result);
  RETURN result;
  WHEN ANY DO
    RETURN NULL;
END^

/* @STRING(number, places): the number as text with that many decimal places; below 0
   places, with up to 15 significant digits. A text that is no number stays as it is. */
CREATE OR ALTER FUNCTION pstring (s VARCHAR(8191) CHARACTER SET WIN1250, places INTEGER)
RETURNS VARCHAR(8191) CHARACTER SET WIN1250
AS
DECLARE x DOUBLE PRECISION;
DECLARE v BIGINT;
DECLARE unit BIGINT;
DECLARE digits INTEGER;
DECLARE text VARCHAR(40) CHARACTER SET WIN1250;
DECLARE sign VARCHAR(1) CHARACTER SET WIN1250 = '';
BEGIN
  IF (s IS NULL) THEN
    RETURN NULL;
  x = pvalue(s);
  IF (x IS NULL) THEN
    RETURN s;
  IF (places IS NULL OR places < 0) THEN
  BEGIN
    /* 15 significant digits, no zeros at the end. */
    IF (x = 0) THEN
      RETURN '0';
    digits = 14 - FLOOR(LOG10(ABS(x)));
    IF (digits < 0 OR digits > 15) THEN
      RETURN CAST(x AS VARCHAR(40));
    text = pstring(s, digits);
    IF (POSITION('.' IN text) > 0) THEN
    BEGIN
      WHILE (text LIKE '%0') DO
        text = LEFT(text, CHAR_LENGTH(text) - 1);
      IF (text LIKE '%.') THEN
        text = LEFT(text, CHAR_LENGTH(text) - 1);
    END
    RETURN text;
  END
  IF (places > 15) THEN
    places = 15;
  x = pround(x, places);
  IF (ABS(x) * POWER(10e0, places) >= 9.2e18) THEN
    RETURN CAST(x AS VARCHAR(40));
  v = CAST(x * POWER(10e0, places) AS BIGINT);
  IF (v < 0) THEN
  BEGIN
    sign = '-';
    v = -v;
  END
  IF (places = 0) THEN
    RETURN sign || CAST(v AS VARCHAR(20));
  unit = CAST(POWER(10e0, places) AS BIGINT);
  RETURN sign || CAST(v / unit AS VARCHAR(20)) || '.' || LPAD(CAST(MOD(v, unit) AS VARCHAR(20)), places, '0');
END^

/* @DATETOCHAR(date, picture): the date written by a picture of yyyy, yy, mm, dd, hh, mi, ss
   and nines for the milliseconds. */
CREATE OR ALTER FUNCTION pdatetochar (d TIMESTAMP, picture VARCHAR(254) CHARACTER SET WIN1250)
RETURNS VARCHAR(254) CHARACTER SET WIN1250
AS
DECLARE result VARCHAR(254) CHARACTER SET WIN1250 = '';
DECLARE rest VARCHAR(254) CHARACTER SET WIN1250;
DECLARE head VARCHAR(4) CHARACTER SET WIN1250;
DECLARE nines INTEGER;
BEGIN
  IF (d IS NULL OR picture IS NULL) THEN
    RETURN NULL;
  rest = picture;
  WHILE (CHAR_LENGTH(rest) > 0) DO
  BEGIN
    head = UPPER(LEFT(rest, 4));
    IF (head = 'YYYY') THEN
    BEGIN
      result = result || LPAD(EXTRACT(YEAR FROM d), 4, '0');
      rest = SUBSTRING(rest FROM 5);
    END
    ELSE IF (LEFT(head, 2) = 'YY') THEN
    BEGIN
      result = result || LPAD(MOD(EXTRACT(YEAR FROM d), 100), 2, '0');
      rest = SUBSTRING(rest FROM 3);
    END
    ELSE IF (LEFT(head, 2) = 'MM') THEN
    BEGIN
      result = result || LPAD(EXTRACT(MONTH FROM d), 2, '0');
      rest = SUBSTRING(rest FROM 3);
    END
    ELSE IF (LEFT(head, 2) = 'DD') THEN
    BEGIN
      result = result || LPAD(EXTRACT(DAY FROM d), 2, '0');
      rest = SUBSTRING(rest FROM 3);
    END
    ELSE IF (LEFT(head, 2) = 'HH') THEN
    BEGIN
      result = result || LPAD(EXTRACT(HOUR FROM d), 2, '0');
      rest = SUBSTRING(rest FROM 3);
    END
    ELSE IF (LEFT(head, 2) = 'MI') THEN
    BEGIN
      result = result || LPAD(EXTRACT(MINUTE FROM d), 2, '0');
      rest = SUBSTRING(rest FROM 3);
    END
    ELSE IF (LEFT(head, 2) = 'SS') THEN
    BEGIN
      result = result || LPAD(FLOOR(EXTRACT(SECOND FROM d)), 2, '0');
      rest = SUBSTRING(rest FROM 3);
    END
    ELSE IF (LEFT(head, 1) = '9') THEN
    BEGIN
      /* Milliseconds, as many digits as there are nines. */
      nines = 0;
      WHILE (LEFT(rest, 1) = '9') DO
      BEGIN
        nines = nines + 1;
        rest = SUBSTRING(rest FROM 2);
      END
      result = result || RPAD(LPAD(CAST(EXTRACT(MILLISECOND FROM d) AS INTEGER), 3, '0'), nines, '0');
    END
    ELSE
    BEGIN
      result = result || LEFT(rest, 1);
      rest = SUBSTRING(rest FROM 2);
    END
  END
  RETURN result;
END^

SET TERM ; ^

COMMIT;

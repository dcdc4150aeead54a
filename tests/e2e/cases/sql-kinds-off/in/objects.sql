create table t1 (c1 numeric(10,2), c2 int, primary key (c1));
create table owner."t5" (c1 int);
create existing table t7 at 'remote';
create unique index i1 on t1(c1);
create trigger tr1 after insert on t1 for each row begin select 1; end;
create trigger tr2 begin end;
CREATE PROCEDURE p (x IN NUMBER) IS v NUMBER; BEGIN NULL; END p;
TYPE r IS RECORD (a NUMBER, b VARCHAR2(10));
TYPE c IS REF CURSOR;
-- table x1
// table x2
/* table x3 */
REM table x4
call ml_add_table_script('ver1', 't1', 'upload_insert', 'sql');
call ml_add_connection_script('ver1', 'begin_connection', 'sql');
create view vw1 as select 1;
create view vw2 (a) as select 1;
drop table t1;
create synonym s1 for t1;
create service s1 type 'HTML' authorization off;
<<outer>>
begin null; end;
CREATE PACKAGE pk IS
  FUNCTION f RETURN NUMBER;
  g NUMBER;
  CURSOR cur IS SELECT 1;
END pk;
Create Table MixedCase (Col1 int);
create publication pub1 (table t1);
create variable v1 int;
create variable v2;
subtype st is number;
cursor topcur is select 1;
create event ev1 schedule start time '1:00';

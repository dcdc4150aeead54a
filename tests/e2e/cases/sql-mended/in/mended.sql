create event ev1 schedule start time '1:00' handler begin declare x int; end;
create table after_event (a int);
create view v4 as select total / cnt from event;
create table after_division (a int);
create view v5 as select 1
  /
create table after_slash (a int);
REM
create table after_rem (a int);
rem table hidden_by_rem (a int);
CREATE PACKAGE BODY pb IS
  PROCEDURE q IS
  BEGIN
    FOR i IN 1..3 LOOP
      NULL;
    END LOOP;
    counter := counter + 1;
  END q;
  pv NUMBER;
END pb;
create view v6 as select 1
go
create table after_go (a int)
~
create table after_tilde (a int);

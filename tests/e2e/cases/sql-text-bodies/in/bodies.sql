CREATE FUNCTION lib_fn(integer) RETURNS integer
AS 'MODULE_PATHNAME', 'lib_fn'
LANGUAGE C STRICT;
CREATE FUNCTION sql_fn() RETURNS integer LANGUAGE sql AS $$ SELECT 1; $$;
CREATE FUNCTION tagged_fn() RETURNS text AS $body$ SELECT '$$'; create table hidden (a int); $body$ LANGUAGE sql;
create view dv as select $1 + 2;
CREATE TABLE after_bodies (a int);
create procedure plsql_p is x number; begin null; end;
CREATE CAST (int4 AS mytype) WITH FUNCTION mytype(int4) AS ASSIGNMENT;
CREATE CAST (mytype AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE FUNCTION after_cast() RETURNS int AS 'x' LANGUAGE C;

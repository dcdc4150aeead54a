create table before_string (a int);
select 'never closed;
create table hidden (a int);

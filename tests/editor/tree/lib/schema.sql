create table accounts (id int, owner varchar(40));
create view rich as select * from accounts;

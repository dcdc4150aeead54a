create table before_comment (a int);
/* never closed
create table hidden (a int);

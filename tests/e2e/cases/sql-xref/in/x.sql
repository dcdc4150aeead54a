create table t
(
  c1 int,
  c2 int
);

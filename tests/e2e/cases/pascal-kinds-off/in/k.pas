function F1(a: integer): integer;
begin end;
procedure P1;
begin end;

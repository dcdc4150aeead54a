procedure Outer;
var myprocedure: integer;
begin
  CallProcedure(x);
  ProcessFunction(y);
  obj.Destructor;
  fn := myfunction;
end;
myprocedure Z;
// procedure Commented;
procedure Quoted; { it's fine }
begin
  s := 'unterminated
end;
function Last: integer;
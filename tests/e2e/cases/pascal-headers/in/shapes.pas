program Shapes;
{ procedure InComment; }
(* function AlsoComment: integer; *)
procedure Foo;
begin
  Writeln('procedure InString;');
end;
function Bar(x: integer): integer;
begin
  Bar := x;
end;
constructor TThing.Create;
begin end;
destructor TThing.Destroy;
begin end;
procedure Later; forward;
procedure Ext; extern;
procedure Ext2; EXTERN;
procedure Lib; external 'libc';
procedure Lib2;
  external name 'x';
procedure Later;
begin end;
function
  Split(a: integer;
        b: integer): integer;
begin end;
PROCEDURE Upper;
begin end;
procedure Fwd2;  FORWARD;

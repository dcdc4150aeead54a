type
  TProc = procedure;
  TOther = integer;
  TMethod = procedure of object;
  TFunc = function(x: integer): integer;
var
  cb: function: integer;
  y: integer;
procedure Real;
begin end;

function Seen: integer;
(* never closed
procedure Hidden;
function
{$mode objfpc}{$H+}
program instr;
var s: AnsiString; total, i: Int64;
begin
  s := 'the quick brown fox jumps over the lazy dog, again and again!';
  total := 0;
  for i := 1 to 20000000 do
    total := total + Pos('dog', s, (i and 15) + 1);
  writeln(total);
end.

{$mode objfpc}{$H+}
program right;
var s, t: AnsiString; total, i: Int64;
begin
  s := 'the quick brown fox jumps over the lazy dog, again and again!';
  total := 0;
  for i := 1 to 20000000 do
  begin
    t := Copy(s, Length(s) - (i and 31), (i and 31) + 1);
    total := total + Length(t);
  end;
  writeln(total);
end.

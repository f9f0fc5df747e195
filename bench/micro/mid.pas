{$mode objfpc}{$H+}
program mid;
var s, t: AnsiString; total, i: Int64;
begin
  s := 'the quick brown fox jumps over the lazy dog, again and again!';
  total := 0;
  for i := 1 to 20000000 do
  begin
    t := Copy(s, (i and 31) + 1, 5);
    total := total + Length(t);
  end;
  writeln(total);
end.

{$mode objfpc}{$H+}
program print;
var i: LongInt;
begin
  for i := 1 to 1000000 do
    writeln(' ', i);
end.

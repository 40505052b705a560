{ Times N calls of the generated wrapper (unit callee), of the wrapper as
  it was (unit before) and of the bare procedural variable (the floor: the
  call the wrappers exist to make), in alternating rounds, and prints the
  best round of each in nanoseconds a call and the ratios. }
program time_calls;

uses Windows, SysUtils, callee, before;

const
  Calls = 20000000;
  Rounds = 7;

type
  TAdd = function(a, b: Integer): Integer; cdecl;

var
  Bare: TAdd;
  Best: array[0..2] of Double;
  Frequency: Int64;

function Seconds(Kind: Integer): Double;
var
  Start, Stop: Int64;
  I, Sum: Integer;
begin
  Sum := 0;
  QueryPerformanceCounter(Start);
  case Kind of
    0: for I := 1 to Calls do Sum := Sum + callee_add(I, 1);
    1: for I := 1 to Calls do Sum := Sum + before_add(I, 1);
    2: for I := 1 to Calls do Sum := Sum + Bare(I, 1);
  end;
  QueryPerformanceCounter(Stop);
  if Sum = 42 then WriteLn('');  { keeps the sum, so the loop stays }
  Result := (Stop - Start) / Frequency;
end;

var
  Round, Kind: Integer;
  Took: Double;
begin
  QueryPerformanceFrequency(Frequency);
  callee_add(0, 0);
  before_add(0, 0);
  Bare := TAdd(GetProcAddress(calleeHandle, 'callee_add'));
  for Kind := 0 to 2 do Best[Kind] := 1e9;
  for Round := 1 to Rounds do
    for Kind := 0 to 2 do begin
      Took := Seconds(Kind);
      if Took < Best[Kind] then Best[Kind] := Took;
    end;
  WriteLn('generated wrapper  ', Best[0] * 1e9 / Calls:0:3, ' ns a call');
  WriteLn('wrapper as before  ', Best[1] * 1e9 / Calls:0:3, ' ns a call');
  WriteLn('bare call (floor)  ', Best[2] * 1e9 / Calls:0:3, ' ns a call');
  WriteLn('generated / before ', Best[0] / Best[1]:0:3);
  WriteLn('generated / floor  ', Best[0] / Best[2]:0:3);
  WriteLn('before / floor     ', Best[1] / Best[2]:0:3);
end.

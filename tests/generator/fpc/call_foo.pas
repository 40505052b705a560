{ Calls every routine of the generated FOO unit and prints what comes back,
  or the class and message of the failure that stopped it. }
program call_foo;

{ A Free Pascal program that links a shared library directly needs the C
  start-up code, or the dynamic loader trips over it at exit. }
{$linklib c}

uses SysUtils, FOO;

var
  Text: PChar;
  Sum: Integer;
begin
  try
    Sum := Alpha(20, Text);
    WriteLn('Alpha=', Sum, ' B=', Text);
    Beta;
    Beta;
    WriteLn('Epsilon=', Epsilon);
  except
    on E: Exception do
      WriteLn(E.ClassName, ': ', E.Message);
  end;
end.

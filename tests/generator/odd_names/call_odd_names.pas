{ Calls every routine of the generated odd_names unit through its identifier
  and prints the answers, 101 to 116 in the order of the ordinals; or the
  class and message of the failure that stopped it. LOADER is defined for
  the loader form, where three names clash with the unit's own. }
program call_odd_names;

{$ifndef WINDOWS}
{$linklib c}
{$endif}

uses SysUtils, odd_names;

begin
  try
    WriteLn(div_);
    WriteLn(raise_);
    WriteLn(__0X__QAE_XZ);
    WriteLn(f_1);
    WriteLn(f);
    WriteLn(RunDll_ShimW);
    WriteLn(_I10_OUTPUT);
    WriteLn(a_b);
{$ifdef LOADER}
    WriteLn(foo_2);
    WriteLn(_foo_1);
    WriteLn(FreeLibrary_1);
{$else}
    WriteLn(foo_1);
    WriteLn(_foo);
    WriteLn(FreeLibrary);
{$endif}
    WriteLn(Foo);
    WriteLn(aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa);
    WriteLn(aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa_1);
    WriteLn(it_s);
    WriteLn(Plain);
  except
    on E: Exception do
      WriteLn(E.ClassName, ': ', E.Message);
  end;
end.

{ Interface for Alpha.dll }
{ This Unit was build with Vintrel322.EXE By Kestraven <vintrel@vintrel.invalid> }
Unit Alpha;

Interface

  const

    LIMIT = 10;
{ a note }
  NAME = 'x';
TYPE
   TRec = RECORD
      f: LongInt;
   case Integer of
   0: (b: Byte);
end;
  TCb = function(a: LongInt;
       b: LongInt): LongInt; cdecl;
{$IF SizeOf(Pointer) = 8}
 TSize = Int64;
{$ELSE}
 TSize = LongInt;
{$IFEND}
Function Beta(a: Cardinal): Cardinal; {$IFDEF WIN32}stdcall{$ELSE}cdecl{$ENDIF};
{$IFDEF WIN64}
procedure Epsilon(a: Int64);
{$ELSE}
procedure Epsilon(a: LongInt);
{$ENDIF}

{ Routines made from the header's function-like macros }
function Twice(x: LongInt) :LongInt;
   PROCEDURE Reset_;

Implementation

{ Routines made from the header's function-like macros }
Function Twice;
  BEGIN
    Result := Beta(x,
      2);
  end;

procedure Reset_;
begin Epsilon(0); end;

end.

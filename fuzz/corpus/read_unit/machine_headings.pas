{ Interface for names.dll }
Unit names;

Interface

{$IF SizeOf(Pointer) = 8}
Function Alpha(wide: Int64; low: LongInt):Int64; cdecl;
{$ELSE}
Function Alpha(high: LongInt; low: LongInt):Int64; cdecl;
{$IFEND}
{$IFDEF WIN64}
Procedure Beta(p: Pointer); cdecl;
{$ELSE}
{$IFDEF CPU386}
Procedure Beta(p: Pointer; n: LongInt); stdcall;
{$ENDIF}
{$ENDIF}
{$ifdef cpux64}
Function Epsilon:Int64;
Function Name:Int64;
{$else}
Function Epsilon:LongInt;
Function Name:Int64;
{$endif}

Implementation

end.

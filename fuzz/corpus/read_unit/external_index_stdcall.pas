{ Interface for FOO.DLL }
{ This Unit was build with Vintrel322.EXE By Kestraven <vintrel@vintrel.invalid> }
Unit FOO;

Interface

Function Alpha(A: Integer; var B: PChar): Integer; stdcall;
Procedure Beta; stdcall;
Function Epsilon:Integer; stdcall;
{Gamma obsolete}

Implementation

Const
 FOODLL='FOO.DLL';

Function Alpha; stdcall; external FOODLL index 0;
Procedure Beta; stdcall; external FOODLL index 1;
Function Epsilon; stdcall; external FOODLL index 3;

end.

{ Interface for FOO.DLL }
{ This Unit was build with Vintrel322.EXE By Kestraven <vintrel@vintrel.invalid> }
Unit FOO;

Interface

Function Alpha(A: Integer; var B: PChar): Integer;
Procedure Beta;
Function Epsilon:Integer;
{Gamma obsolete}

Implementation

Const
 FOODLL='FOO.DLL';

Function Alpha; external FOODLL index 0;
Procedure Beta; external FOODLL index 1;
Function Epsilon; external FOODLL index 3;

end.

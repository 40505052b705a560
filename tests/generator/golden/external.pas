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

Function Alpha; external FOODLL;
Procedure Beta; external FOODLL;
Function Epsilon; external FOODLL;

end.

{ Interface for FOO.DLL }
{ This Unit was build with Vintrel322.EXE By Kestraven <vintrel@vintrel.invalid> }
Unit FOO;

Interface

Uses Windows,SysUtils;


Const
 FOOHandle : THandle = 0;

Type EFOO = class(Exception);

Function Alpha(A: Integer; var B: PChar): Integer;
Procedure Beta;
Function Epsilon:Integer;
{Gamma obsolete}

Implementation

Var
 _Alpha : Function(A: Integer; var B: PChar): Integer;
 _Beta : Procedure;
 _Epsilon : Function:Integer;

Procedure FreeFOO; far;
 begin
  FreeLibrary(FOOHandle);
 end;

Procedure LoadFOO;
 Var
  ErrMode:Word;
 begin
  ErrMode:=SetErrorMode(SEM_NOOPENFILEERRORBOX);
  FOOHandle:=LoadLibrary('FOO.DLL');
  SetErrorMode(ErrMode);
  If FOOHandle < 32 then begin
   FOOHandle:=0;
   raise EFOO.Create('FOO.DLL not found');
  end else begin
   AddExitProc(FreeFOO);
   @_Alpha:=GetProcAddress(FOOHandle,'Alpha');
   @_Beta:=GetProcAddress(FOOHandle,'Beta');
   @_Epsilon:=GetProcAddress(FOOHandle,'Epsilon');
  end;
 end;

Function Alpha;
 begin
  if FOOHandle = 0 then LoadFOO;
  Result:=_Alpha(A, B);
 end;

Procedure Beta;
 begin
  if FOOHandle = 0 then LoadFOO;
 _Beta;
 end;

Function Epsilon;
 begin
  if FOOHandle = 0 then LoadFOO;
  Result:=_Epsilon;
 end;


end.

{ Interface for FOO.DLL }
{ This Unit was build with Vintrel322.EXE By Kestraven <vintrel@vintrel.invalid> }
Unit FOO;

Interface

Uses Windows,SysUtils;


Const
{$J+}
 FOOHandle : THandle = 0;
{$J-}

Type EFOO = class(Exception);

Function Alpha(A: Integer; var B: PChar): Integer; stdcall;
Procedure Beta; stdcall;
Function Epsilon:Integer; stdcall;
{Gamma obsolete}
{ Whether FOO.DLL exports Name (loading it as a call does) }
Function FOOHas(const Name: AnsiString): Boolean;

Implementation

Var
 _Alpha : Function(A: Integer; var B: PChar): Integer; stdcall;
 _Beta : Procedure; stdcall;
 _Epsilon : Function:Integer; stdcall;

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

Procedure FindFOO(Routine: PPointer; const Name: String);
 begin
  if FOOHandle = 0 then LoadFOO;
  if Routine^ = nil then raise EFOO.Create(Name + ' not found in FOO.DLL');
 end;

Function FOOHas;
 begin
  if FOOHandle = 0 then LoadFOO;
  Result:=GetProcAddress(FOOHandle,PAnsiChar(Name)) <> nil;
 end;

Function Alpha;
 begin
  if @_Alpha = nil then FindFOO(@@_Alpha,'Alpha');
  Result:=_Alpha(A, B);
 end;

Procedure Beta;
 begin
  if @_Beta = nil then FindFOO(@@_Beta,'Beta');
 _Beta;
 end;

Function Epsilon;
 begin
  if @_Epsilon = nil then FindFOO(@@_Epsilon,'Epsilon');
  Result:=_Epsilon;
 end;


end.

{ Just enough of the Windows API for a loader unit to run on Linux: the
  library calls go to Free Pascal's dynlibs. Test code only. }
unit Windows;

interface

type
  { Wide enough for a dlopen handle, which is a pointer. }
  THandle = PtrUInt;

const
  SEM_NOOPENFILEERRORBOX = $8000;

function LoadLibrary(Name: PChar): THandle;
function GetProcAddress(Module: THandle; Name: PChar): Pointer;
function FreeLibrary(Module: THandle): LongBool;
function SetErrorMode(Mode: Cardinal): Cardinal;

implementation

uses dynlibs, SysUtils;

var
  ErrorMode: Cardinal = 0;

function LoadLibrary(Name: PChar): THandle;
begin
  Result := THandle(dynlibs.LoadLibrary(AnsiString(Name)));
end;

{ ELF symbol names cannot hold "@" (the linker reads it as a version), so the
  test libraries spell it "_at_". }
function GetProcAddress(Module: THandle; Name: PChar): Pointer;
begin
  Result := dynlibs.GetProcAddress(TLibHandle(Module),
    StringReplace(AnsiString(Name), '@', '_at_', [rfReplaceAll]));
end;

{ Reports the call, so the test sees the unit free the library at exit. }
function FreeLibrary(Module: THandle): LongBool;
begin
  Result := dynlibs.UnloadLibrary(TLibHandle(Module));
  WriteLn('FreeLibrary ', Result);
end;

function SetErrorMode(Mode: Cardinal): Cardinal;
begin
  Result := ErrorMode;
  ErrorMode := Mode;
end;

end.

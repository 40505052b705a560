{ The wrapper as loader units wrote it before they named a missing routine:
  the handle tested at every call. Loads callee.DLL as they did. }
Unit before;

Interface

Uses Windows,SysUtils;

Const
 beforeHandle : THandle = 0;

Function before_add(a, b: Integer): Integer; cdecl;

Implementation

Var
 _before_add : Function(a, b: Integer): Integer; cdecl;

Procedure Loadbefore;
 begin
  beforeHandle:=LoadLibrary('callee.DLL');
  @_before_add:=GetProcAddress(beforeHandle,'callee_add');
 end;

Function before_add;
 begin
  if beforeHandle = 0 then Loadbefore;
  Result:=_before_add(a, b);
 end;

end.

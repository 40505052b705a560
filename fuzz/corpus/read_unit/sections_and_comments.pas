Unit odd;

Interface

Const
 X = '{';
Type
 TCb = function(a: LongInt): LongInt; cdecl;
 TRec = record f: procedure(x: Byte); stdcall; end;
(* Procedure Alpha; *)
{ Exported as Beta }
Function Beta_1(A: Byte { ) }; // x
 B: Word): Byte; cdecl; varargs;
Procedure Epsilon; overload; deprecated 'no;';

Implementation

end.

/* The routines behind odd-names.dll: each answers with 100 + its ordinal. */
int r1(void) { return 101; }
/* No two routines share a value, so a wrongly bound name or index shows: 102 comes only from
   ordinal 2. */
int r2(void) { return 102; }
int r3(void) { return 103; }
int r4(void) { return 104; }
int r5(void) { return 105; }
int r6(void) { return 106; }
int r7(void) { return 107; }
int r8(void) { return 108; }
int r9(void) { return 109; }
int r10(void) { return 110; }
int r11(void) { return 111; }
int r12(void) { return 112; }
int r13(void) { return 113; }
int r14(void) { return 114; }
int r15(void) { return 115; }
int r16(void) { return 116; }

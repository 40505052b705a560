/* The routine the wrappers call: as little work as a call can do. */
int callee_add(int a, int b) { return a + b; }

unit Cut;interfaceProcedure Beta(A: Integer);

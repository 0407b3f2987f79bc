int Declared(int a);

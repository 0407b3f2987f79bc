struct S {} class C {} interface I {}

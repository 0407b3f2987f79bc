(a) /b/ c; {} /b/ c; n /b/ c; 1 /b/ c; 0x1 /b/ c; 1.5 /b/ c; 0x1p1 /b/ c;
true /b/ c; false /b/ c; null /b/ c; i++ /b/ c; i-- /b/ c; "${v | f}" /b/ c;

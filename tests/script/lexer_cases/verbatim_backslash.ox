@"C:\dir\"

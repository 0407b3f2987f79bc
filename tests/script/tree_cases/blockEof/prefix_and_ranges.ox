x = -x; x = -5; x = !a; x = ~a; x = #list;
x = ..<n; x = ...n; x = ..>n; x = n...; x = n..<; x = a..>b; x = a...b; x = a..<b;

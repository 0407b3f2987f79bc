while whilex tryx try catch is as break continue repeat until if else for function in
enum class struct interface override unowned weak virtual extension outlet do var new
switch case default get set ref static yield sealed null false true return

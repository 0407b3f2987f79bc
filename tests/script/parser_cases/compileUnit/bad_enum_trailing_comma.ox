enum E { A, }
class After { }

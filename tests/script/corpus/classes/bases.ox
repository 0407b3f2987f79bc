class Self : Self { }
class First { }
class Second { }
class Both : First, Second { }
sealed class Closed { }
class Opened : Closed { }
class Lost : Nowhere { }
class CycleA : CycleB { }
class CycleB : CycleC { }
class CycleC : CycleA { }
interface Runner { void Run(); }
class Twice : Runner, Runner { void Run() { } }

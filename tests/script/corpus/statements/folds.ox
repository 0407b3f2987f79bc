class Animal { }
class Dog : Animal { }
class Cat : Animal { }
interface Pet { }
class Folds
{
  void Same(Dog d) { if d is Dog { int a = 1; } else { int e = missingInElse; } }
  void Derived(Dog d) { if d is Animal { int a = 1; } else { int e = missingInElse; } }
  void Unrelated(Dog d) { if d is Cat { int t = missingInThen; } else { int e = missingInElse; } }
  void UnrelatedNoElse(Dog d) { if d is Cat { int t = missingInThen; } }
  void Downcast(Animal a) { if a is Dog { int t = missingInThen; } else { int e = missingInElse; } }
  void Boxed(object o) { if o is int { int t = missingInThen; } else { int e = missingInElse; } }
  void CrossCast(Animal a) { if a is Pet { int t = missingInThen; } else { int e = missingInElse; } }
}

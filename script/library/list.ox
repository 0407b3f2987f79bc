// A growable list over an array. Positions are checked against the list's length, so the
// free room behind it is never read or written.
class List<T>
{
  T[] array;
  int size;

  List() { array = new T[](8); }
  List(int capacity) { array = new T[](capacity); }
  // The list uses the array itself: changes show in it until the list grows.
  List(T[] array)
  {
    this.array = array;
    size = array.Len;
  }

  int Capacity
  {
    get { return array.Len; }
    set
    {
      if newValue < size { rangecheck_fail(); }
      if newValue != array.Len
      {
        T[] grown = new T[](newValue);
        if size > 0 { Array.Copy(array, 0, grown, 0, size); }
        array = grown;
      }
    }
  }

  int Len { get { return size; } }

  T Index(int i)
  {
    if i < 0 || i >= size { rangecheck_fail(); }
    return array[i];
  }

  ref T Refindex(int i)
  {
    if i < 0 || i >= size { rangecheck_fail(); }
    return ref array[i];
  }

  void Newindex(int i, T item)
  {
    if i < 0 || i >= size { rangecheck_fail(); }
    array[i] = item;
  }

  void EnsureCapacity(int min)
  {
    if array.Len >= min { return; }
    int c = array.Len == 0 ? 4 : array.Len * 2;
    if c > 2146435071 { c = 2146435071; }
    if c < min { c = min; }
    Capacity = c;
  }

  void Add(T item)
  {
    if size == array.Len { EnsureCapacity(size + 1); }
    array[size] = item;
    size += 1;
  }

  void Insert(int index, T item)
  {
    if index < 0 || index > size { rangecheck_fail(); }
    if size == array.Len { EnsureCapacity(size + 1); }
    if index < size { Array.Copy(array, index, array, index + 1, size - index); }
    array[index] = item;
    size += 1;
  }

  void RemoveAt(int index)
  {
    if index < 0 || index >= size { rangecheck_fail(); }
    size -= 1;
    if index < size { Array.Copy(array, index + 1, array, index, size - index); }
    // The freed slot lets go of what it held.
    array[size] = default(T);
  }

  void Clear()
  {
    if size > 0
    {
      Array.Clear(array, 0, size);
      size = 0;
    }
  }

  bool Contains(T item)
  {
    for (int i = 0; i < size; i++)
    {
      if array[i] == item { return true; }
    }
    return false;
  }

  T[] ToArray()
  {
    T[] copy = new T[](size);
    Array.Copy(array, 0, copy, 0, size);
    return copy;
  }

  void Sort()
  {
    T[] sorted = ToArray();
    Array.Sort<T, T>(sorted, null, 0, sorted.Len, null);
    array = sorted;
  }

  void Sort(Func<T, T, bool> comparer)
  {
    T[] sorted = ToArray();
    Array.Sort<T, T>(sorted, null, 0, sorted.Len, comparer);
    array = sorted;
  }

  void Sort<T2>(Func<T, T2> selector)
  {
    if array.Len <= 1 { return; }
    T[] sorted = ToArray();
    Array.qsort<T, T>(sorted, null, 0, sorted.Len - 1, [selector] (T a, T b) => selector(a) < selector(b));
    array = sorted;
  }
}

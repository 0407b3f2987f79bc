// Functions of every array, callable as its methods and as functions of Array: search,
// reversal, projection, filtering, conversion and sorting.
extension Array
{
  static int IndexOf<T>(T[] array, T obj)
  {
    for (int i = 0; i < array.Len; i++)
    {
      if array[i] == obj { return i; }
    }
    return -1;
  }

  static T[] Reverse<T>(T[] list)
  {
    T[] reversed = new T[](list.Len);
    for (int i = 0; i < list.Len; i++) { reversed[list.Len - 1 - i] = list[i]; }
    return reversed;
  }

  static Map<T2, T> ToDictionary<T, T2>(T[] list, Func<T, T2> keySelector)
  {
    Map<T2, T> made = new Map<T2, T>();
    for (int i = 0; i < list.Len; i++) { made.Add(keySelector(list[i]), list[i]); }
    return made;
  }

  static Map<T2, T3> ToDictionary<T, T2, T3>(T[] list, Func<T, T2> keySelector, Func<T, T3> valueSelector)
  {
    Map<T2, T3> made = new Map<T2, T3>();
    for (int i = 0; i < list.Len; i++) { made.Add(keySelector(list[i]), valueSelector(list[i])); }
    return made;
  }

  static T2[] Cast<T2, T>(T[] list)
  {
    T2[] cast = new T2[](list.Len);
    for (int i = 0; i < list.Len; i++)
    {
      if cast is string[] texts { texts[i] = list[i].ToString(); }
      else { cast[i] = T2(list[i]); }
    }
    return cast;
  }

  static T2[] Select<T, T2>(T[] list, Func<T, T2> func)
  {
    T2[] selected = new T2[](list.Len);
    for (int i = 0; i < list.Len; i++) { selected[i] = func(list[i]); }
    return selected;
  }

  static List<T> ToList<T>(T[] list)
  {
    List<T> made = new List<T>();
    made.EnsureCapacity(list.Len);
    for (int i = 0; i < list.Len; i++) { made.Add(list[i]); }
    return made;
  }

  static T[] Where<T>(T[] list, Func<T, bool> func)
  {
    List<T> kept = new List<T>(list.Len);
    for (int i = 0; i < list.Len; i++)
    {
      if func(list[i]) { kept.Add(list[i]); }
    }
    return kept.ToArray();
  }

  static void Sort<T>(T[] array) { Array.Sort<T, T>(array, null, 0, array.Len, null); }

  static void Sort<T>(T[] array, Func<T, T, bool> comparer) { Array.Sort<T, T>(array, null, 0, array.Len, comparer); }

  static void Sort<T, T2>(T[] array, Func<T, T2> selector)
  {
    if array.Len <= 1 { return; }
    Array.qsort<T, T>(array, null, 0, array.Len - 1, [selector] (T a, T b) => selector(a) < selector(b));
  }

  // The items, when given, move with their keys.
  static void Sort<TKey, TValue>(TKey[] keys, TValue[] items, int index, int length, Func<TKey, TKey, bool> comparer)
  {
    if length <= 1 { return; }
    if comparer != null
    {
      Array.qsort(keys, items, index, index + length - 1, comparer);
      return;
    }
    Func<int, int, void> swapItems = null;
    if items != null
    {
      swapItems = [items] (int i, int j) {
        TValue item = items[i];
        items[i] = items[j];
        items[j] = item;
      };
    }
    if keys is int[] ints { Array.combsort(ints, index, length, swapItems); }
    else if keys is float[] floats { Array.combsort(floats, index, length, swapItems); }
    else if keys is double[] doubles { Array.combsort(doubles, index, length, swapItems); }
    else if keys is long[] longs { Array.combsort(longs, index, length, swapItems); }
    else if keys is string[] texts { Array.qsort(texts, items, index, index + length - 1); }
  }

  static void combsort<T>(T[] array, int start, int size, Func<int, int, void> swap_items)
  {
    int gap = size;
    bool swapped = false;
    do
    {
      gap = Array.new_gap(gap);
      swapped = false;
      for (int i = start; i < start + size - gap; i++)
      {
        int j = i + gap;
        if array[i] > array[j]
        {
          T kept = array[i];
          array[i] = array[j];
          array[j] = kept;
          swapped = true;
          if swap_items != null { swap_items(i, j); }
        }
      }
    } while gap != 1 || swapped;
  }

  static void qsort<TKey, TValue>(TKey[] keys, TValue[] items, int low0, int high0, Func<TKey, TKey, bool> comparer)
  {
    if low0 >= high0 { return; }
    int lo = low0;
    int hi = high0;
    TKey pivot = keys[lo + (hi - lo) / 2];
    while true
    {
      while lo < high0 && comparer(keys[lo], pivot) { lo++; }
      while hi > low0 && comparer(pivot, keys[hi]) { hi--; }
      if lo > hi { break; }
      TKey key = keys[lo];
      keys[lo] = keys[hi];
      keys[hi] = key;
      if items != null
      {
        TValue item = items[lo];
        items[lo] = items[hi];
        items[hi] = item;
      }
      lo++;
      hi--;
    }
    if low0 < hi { Array.qsort(keys, items, low0, hi, comparer); }
    if lo < high0 { Array.qsort(keys, items, lo, high0, comparer); }
  }

  static void qsort<TKey, TValue>(TKey[] keys, TValue[] items, int low0, int high0)
  {
    if low0 >= high0 { return; }
    int lo = low0;
    int hi = high0;
    TKey pivot = keys[lo + (hi - lo) / 2];
    while true
    {
      while lo < high0 && keys[lo] < pivot { lo++; }
      while hi > low0 && pivot < keys[hi] { hi--; }
      if lo > hi { break; }
      TKey key = keys[lo];
      keys[lo] = keys[hi];
      keys[hi] = key;
      if items != null
      {
        TValue item = items[lo];
        items[lo] = items[hi];
        items[hi] = item;
      }
      lo++;
      hi--;
    }
    if low0 < hi { Array.qsort(keys, items, low0, hi); }
    if lo < high0 { Array.qsort(keys, items, lo, high0); }
  }

  static int Max(int[] list)
  {
    int greatest = int.MinValue;
    for (int i = 0; i < list.Len; i++) { greatest = Math.Max(greatest, list[i]); }
    return greatest;
  }

  static int new_gap(int _gap)
  {
    int gap = _gap * 10 / 13;
    if gap == 9 || gap == 10 { return 11; }
    if gap < 1 { return 1; }
    return gap;
  }
}

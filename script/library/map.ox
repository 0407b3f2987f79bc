// A chained hash map over two arrays: buckets hold the first entry of their chain, entries the
// chains and the list of free slots. A removed entry stays counted in Len until an insertion
// takes its slot again.
class HashHelpers
{
  static int[] primes = [3, 7, 11, 17, 23, 29, 37, 47, 59, 71, 89, 107, 131, 163, 197, 239, 293, 353, 431,
    521, 631, 761, 919, 1103, 1327, 1597, 1931, 2333, 2801, 3371, 4049, 4861, 5839, 7013, 8419, 10103,
    12143, 14591, 17519, 21023, 25229, 30293, 36353, 43627, 52361, 62851, 75431, 90523, 108631, 130363,
    156437, 187751, 225307, 270371, 324449, 389357, 467237, 560689, 672827, 807403, 968897, 1162687,
    1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369];

  static bool IsPrime(int candidate)
  {
    if (candidate & 1) != 0
    {
      int limit = int(Math.Sqrt(double(candidate)));
      for (int divisor = 3; divisor <= limit; divisor += 2)
      {
        if candidate % divisor == 0 { return false; }
      }
      return true;
    }
    return candidate == 2;
  }

  static int GetPrime(int min)
  {
    for (int i = 0; i < primes.Len; i++)
    {
      if primes[i] >= min { return primes[i]; }
    }
    for (int j = min | 1; j < 2147483647; j += 2)
    {
      if IsPrime(j) && (j - 1) % 101 != 0 { return j; }
    }
    return min;
  }

  static int ExpandPrime(int oldSize)
  {
    int n = 2 * oldSize;
    // A doubling past int.MaxValue wraps below zero and is too large as well.
    if (n < 0 || n > 2146435069) && oldSize < 2146435069 { return 2146435069; }
    return GetPrime(n);
  }
}

struct MapEntry<TKey, TValue>
{
  int hashCode;
  int next;
  TKey key;
  TValue value;
}

class Map<TKey, TValue>
{
  int[] buckets;
  MapEntry<TKey, TValue>[] entries;
  int count;
  int freeList;
  int freeCount;

  int Len { get { return count; } }

  TValue Index(TKey key)
  {
    int i = FindEntry(key);
    if i >= 0 { return entries[i].value; }
    return default(TValue);
  }

  ref TValue Refindex(TKey key)
  {
    int i = FindEntry(key);
    if i < 0
    {
      Insert(key, default(TValue), false);
      i = FindEntry(key);
    }
    return ref entries[i].value;
  }

  void Newindex(TKey key, TValue value) { Insert(key, value, false); }

  void Add(TKey key, TValue value) { Insert(key, value, true); }

  TValue GetValueOrDefault(TKey key) { return Index(key); }

  bool ContainsKey(TKey key) { return FindEntry(key) >= 0; }

  bool ContainsValue(TValue value)
  {
    for (int i = 0; i < count; i++)
    {
      if entries[i].hashCode >= 0 && entries[i].value == value { return true; }
    }
    return false;
  }

  bool TryGetValue(TKey key, ref TValue value)
  {
    int i = FindEntry(key);
    if i >= 0
    {
      value = entries[i].value;
      return true;
    }
    value = default(TValue);
    return false;
  }

  MapEnumerator<TKey, TValue> GetEnumerator() { return new MapEnumerator<TKey, TValue>(this, 2); }

  // Handles on one data object are one key, whichever handle it is.
  int HashOf(TKey key)
  {
    if TKey is QelObj
    {
      QelObj handle = key as QelObj;
      return ((handle.Id << 7) ^ handle.TableId) & int.MaxValue;
    }
    return Array.GetHashCode(key) & int.MaxValue;
  }

  int FindEntry(TKey key)
  {
    if buckets == null { return -1; }
    int h = HashOf(key);
    for (int i = buckets[h % buckets.Len]; i >= 0; i = entries[i].next)
    {
      if entries[i].hashCode == h && entries[i].key == key { return i; }
    }
    return -1;
  }

  void Initialize(int capacity)
  {
    int p = HashHelpers.GetPrime(capacity);
    buckets = new int[](p);
    for (int i = 0; i < p; i++) { buckets[i] = -1; }
    entries = new MapEntry<TKey, TValue>[](p);
    freeList = -1;
  }

  void Insert(TKey key, TValue value, bool add)
  {
    if buckets == null { Initialize(0); }
    int h = HashOf(key);
    int bucket = h % buckets.Len;
    for (int i = buckets[bucket]; i >= 0; i = entries[i].next)
    {
      if entries[i].hashCode == h && entries[i].key == key
      {
        if add { rangecheck_fail(); }
        entries[i].value = value;
        return;
      }
    }
    int slot = 0;
    if freeCount > 0
    {
      slot = freeList;
      freeList = entries[slot].next;
      freeCount -= 1;
    }
    else
    {
      if count == entries.Len
      {
        Resize();
        bucket = h % buckets.Len;
      }
      slot = count;
      count += 1;
    }
    entries[slot].hashCode = h;
    entries[slot].next = buckets[bucket];
    entries[slot].key = key;
    entries[slot].value = value;
    buckets[bucket] = slot;
  }

  bool Remove(TKey key)
  {
    if buckets == null { return false; }
    int h = HashOf(key);
    int bucket = h % buckets.Len;
    int last = -1;
    for (int i = buckets[bucket]; i >= 0; i = entries[i].next)
    {
      if entries[i].hashCode == h && entries[i].key == key
      {
        if last < 0 { buckets[bucket] = entries[i].next; }
        else { entries[last].next = entries[i].next; }
        entries[i].hashCode = -1;
        entries[i].next = freeList;
        freeList = i;
        freeCount += 1;
        return true;
      }
      last = i;
    }
    return false;
  }

  void Clear()
  {
    if count > 0
    {
      for (int i = 0; i < buckets.Len; i++) { buckets[i] = -1; }
      Array.Clear(entries, 0, count);
      freeList = -1;
      count = 0;
      freeCount = 0;
    }
  }

  void Resize() { Resize(HashHelpers.ExpandPrime(count), false); }

  void Resize(int newSize, bool forceNewHashCodes)
  {
    int[] newBuckets = new int[](newSize);
    for (int i = 0; i < newSize; i++) { newBuckets[i] = -1; }
    MapEntry<TKey, TValue>[] newEntries = new MapEntry<TKey, TValue>[](newSize);
    Array.Copy(entries, 0, newEntries, 0, count);
    if forceNewHashCodes
    {
      for (int i = 0; i < count; i++)
      {
        if newEntries[i].hashCode != -1 { newEntries[i].hashCode = HashOf(newEntries[i].key); }
      }
    }
    for (int k = 0; k < count; k++)
    {
      if newEntries[k].hashCode >= 0
      {
        int bucket = newEntries[k].hashCode % newSize;
        newEntries[k].next = newBuckets[bucket];
        newBuckets[bucket] = k;
      }
    }
    buckets = newBuckets;
    entries = newEntries;
  }
}

class MapEnumerator<TKey, TValue>
{
  Map<TKey, TValue> dictionary;
  int index;

  MapEnumerator(Map<TKey, TValue> _dictionary, int getEnumeratorRetType)
  {
    dictionary = _dictionary;
    index = -1;
  }

  TKey Key
  {
    get
    {
      MapEntry<TKey, TValue>[] entries = dictionary.entries;
      return entries[index].key;
    }
  }

  TValue Value
  {
    get
    {
      MapEntry<TKey, TValue>[] entries = dictionary.entries;
      return entries[index].value;
    }
  }

  bool MoveNext()
  {
    MapEntry<TKey, TValue>[] entries = dictionary.entries;
    index += 1;
    while index < dictionary.count
    {
      if entries[index].hashCode >= 0 { return true; }
      index += 1;
    }
    index = dictionary.count;
    return false;
  }
}

class Node {
  Node next;
  weak Node peer;
  int v;
  static Node none;
  static Node keep;
  ~Node { Print(v); }
  static void Touch(Node n) { Print(n.v); }
  static void Main() {
    Print(1);
    keep = new Node();
    keep.v = 5;
    keep.next = new Node();
    keep.next.v = 6;
    keep.peer = keep.next;
    Touch(keep.peer);
    keep.next = none;
    Touch(keep.peer);
    Print(2);
  }
}

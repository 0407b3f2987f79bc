#!/usr/bin/perl
# Perl's own regular expressions as the reference for rex_pcre. Each input line is a pattern and
# a subject separated by a tab; each output line is the first match as "start end captures..."
# (1-based, the end inclusive, "-" for a capture that took no part, "nil" for no match), a tab,
# and every match of a global search as its captures (or the whole match) joined by "," and "|".
use strict;
use warnings;
while (my $line = <STDIN>) {
  chomp $line;
  my ($pattern, $subject) = split /\t/, $line, 2;
  my $re = qr/$pattern/;
  my @first = ("nil");
  if ($subject =~ $re) {
    @first = ($-[0] + 1, $+[0]);
    for my $i (1 .. $#+) { push @first, defined $-[$i] ? substr($subject, $-[$i], $+[$i] - $-[$i]) : "-"; }
  }
  my @all;
  while ($subject =~ /$re/g) {
    my @parts = $#+ ? map { defined $-[$_] ? substr($subject, $-[$_], $+[$_] - $-[$_]) : "-" } (1 .. $#+) : ($&);
    push @all, join(",", @parts);
  }
  print join(" ", @first), "\t", join("|", @all), "\n";
}

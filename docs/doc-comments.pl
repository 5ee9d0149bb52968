#!/usr/bin/perl
# Doxygen's input filter: the headers' plain // comments become documentation as they stand.
# Usage (Doxygen calls it): doc-comments.pl HEADER   — writes the filtered header to stdout.
#   - the comment after `#pragma once` describes the file;
#   - a comment block right above a declaration documents it (one followed by a blank line or an
#     #include is a section note and stays plain);
#   - a trailing comment after a declaration or an enumerator documents that member;
#   - comments inside function bodies and initialisers, and separator lines, stay plain, so
#     implementation notes never reach the reference.
# Line numbers are kept, so Doxygen's warnings point at the real lines.
use strict;
use warnings;

my @lines = <>;
my @scopes = ('scope');    # what each open brace opened: 'scope' (class, enum, namespace) or 'body'
my $pending = '';          # the code since the last ; { or }, to tell a class's brace from a body's
my $file_comment_done = 0;

# Splits a line into its code and its trailing // comment (outside strings, characters and
# /* */ comments). The comment comes back without its slashes, or undef.
sub split_comment {
    my ($line) = @_;
    my $code = '';
    while ($line =~ /\G(?:("(?:[^"\\]|\\.)*")|('(?:[^'\\]|\\.)*')|(\/\*.*?\*\/)|(\/\/)(.*)|(.))/gs) {
        if (defined $4) {
            return ($code, $5);
        }
        $code .= defined $1 ? '""' : defined $2 ? "''" : defined $3 ? ' ' : $6;
    }
    return ($code, undef);
}

sub in_scope { return $scopes[-1] eq 'scope'; }

# Follows the braces of a line's code.
sub track_braces {
    my ($code) = @_;
    for my $c (split //, $code) {
        if ($c eq '{') {
            my $opens_scope = $pending =~ /\b(class|struct|union|enum|namespace|extern)\b/ && $pending !~ /\(/;
            push @scopes, $opens_scope ? 'scope' : 'body';
            $pending = '';
        } elsif ($c eq '}') {
            pop @scopes if @scopes > 1;
            $pending = '';
        } elsif ($c eq ';') {
            $pending = '';
        } else {
            $pending .= $c;
        }
    }
}

sub is_comment_line { return $_[0] =~ m{^\s*//}; }
sub is_separator    { return $_[0] =~ m{^\s*//\s*[-=*/#~_+]+\s*$}; }

# Whether a comment block ending before line $next documents what follows: a declaration
# (or a macro) must come next, with no blank line in between.
sub documents_next {
    my ($next) = @_;
    return 0 if $next > $#lines;
    my $line = $lines[$next];
    return 0 if $line =~ /^\s*$/;
    return 0 if $line =~ /^\s*#/ && $line !~ /^\s*#\s*define\b/;
    return 0 if $line =~ /^\s*(public|protected|private)\s*:/;
    return 1;
}

my $i = 0;
while ($i <= $#lines) {
    if (is_comment_line($lines[$i])) {
        my $end = $i;
        $end++ while $end + 1 <= $#lines && is_comment_line($lines[$end + 1]);
        my $before = $i > 0 ? $lines[$i - 1] : '';
        my $is_file_comment = !$file_comment_done && $before =~ /^\s*#\s*pragma\s+once\b/;
        my $document = $is_file_comment || (in_scope() && documents_next($end + 1));
        for my $k ($i .. $end) {
            my $line = $lines[$k];
            if ($document && !is_separator($line)) {
                $line =~ s{^(\s*)//}{$1///};
            }
            print $line;
        }
        $file_comment_done = 1;
        $i = $end + 1;
        next;
    }
    my $line = $lines[$i];
    # Doxygen needs no include guard; its line carries the file comment's command instead.
    if (!$file_comment_done && $line =~ /^\s*#\s*pragma\s+once\b/ && $i < $#lines && is_comment_line($lines[$i + 1])) {
        print "/// \@file\n";
        $i++;
        next;
    }
    $file_comment_done = 1 if $line =~ /\S/ && $line !~ /^\s*#\s*pragma\s+once\b/;
    my ($code, $comment) = split_comment($line);
    my $member_ends = $code =~ /[;,]\s*$/ || $code =~ /^\s*\w+\s*(=\s*[^;{}]*)?$/;
    if (defined $comment && in_scope() && $member_ends) {
        $line = substr($line, 0, length($line) - length($comment) - 2) . '///<' . $comment;
    }
    print $line;
    track_braces($code);
    $i++;
}

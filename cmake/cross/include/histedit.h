/*	$NetBSD: histedit.h,v 1.61 2022/02/08 21:13:22 rillig Exp $	*/

/*-
 * Copyright (c) 1992, 1993
 *	The Regents of the University of California.  All rights reserved.
 *
 * This code is derived from software contributed to Berkeley by
 * Christos Zoulas of Cornell University.
 *
 * Redistribution and use in source and binary forms, with or without
 * modification, are permitted provided that the following conditions
 * are met:
 * 1. Redistributions of source code must retain the above copyright
 *    notice, this list of conditions and the following disclaimer.
 * 2. Redistributions in binary form must reproduce the above copyright
 *    notice, this list of conditions and the following disclaimer in the
 *    documentation and/or other materials provided with the distribution.
 * 3. Neither the name of the University nor the names of its contributors
 *    may be used to endorse or promote products derived from this software
 *    without specific prior written permission.
 *
 * THIS SOFTWARE IS PROVIDED BY THE REGENTS AND CONTRIBUTORS ``AS IS'' AND
 * ANY EXPRESS OR IMPLIED WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE
 * IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A PARTICULAR PURPOSE
 * ARE DISCLAIMED.  IN NO EVENT SHALL THE REGENTS OR CONTRIBUTORS BE LIABLE
 * FOR ANY DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL
 * DAMAGES (INCLUDING, BUT NOT LIMITED TO, PROCUREMENT OF SUBSTITUTE GOODS
 * OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION)
 * HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT
 * LIABILITY, OR TORT (INCLUDING NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY
 * OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE POSSIBILITY OF
 * SUCH DAMAGE.
 *
 *	@(#)histedit.h	8.2 (Berkeley) 1/3/94
 */

/*
 * Reduced from Debian's libedit header (libedit 3.1-20221030, NetBSD histedit.h 1.61) to what
 * Zelvane uses, for the cross-builds to macOS and musl, whose own header is not at hand. It declares no
 * el_init_fd, as the older libedit of macOS does not: the program looks that function up at run
 * time and draws without it where it is missing. The values are NetBSD's, which every libedit
 * shares.
 */
#ifndef _HISTEDIT_H_
#define	_HISTEDIT_H_

#include <sys/types.h>
#include <stdio.h>
#include <wchar.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct editline EditLine;

#define	CC_NORM		0
#define	CC_NEWLINE	1
#define	CC_EOF		2
#define	CC_ARGHACK	3
#define	CC_REFRESH	4
#define	CC_CURSOR	5
#define	CC_ERROR	6
#define	CC_FATAL	7
#define	CC_REDISPLAY	8
#define	CC_REFRESH_BEEP	9

EditLine	*el_init(const char *, FILE *, FILE *, FILE *);
void		 el_end(EditLine *);

#define	EL_PROMPT	0
#define	EL_TERMINAL	1
#define	EL_EDITOR	2
#define	EL_SIGNAL	3
#define	EL_BIND		4
#define	EL_TELLTC	5
#define	EL_SETTC	6
#define	EL_ECHOTC	7
#define	EL_SETTY	8
#define	EL_ADDFN	9
#define	EL_HIST		10
#define	EL_EDITMODE	11
#define	EL_RPROMPT	12
#define	EL_GETCFN	13
#define	EL_CLIENTDATA	14
#define	EL_UNBUFFERED	15
#define	EL_PREP_TERM	16
#define	EL_GETTC	17
#define	EL_GETFP	18
#define	EL_SETFP	19
#define	EL_REFRESH	20

void		 el_resize(EditLine *);

#define	H_FUNC		 0
#define	H_SETSIZE	 1
#define	H_ENTER		10
#define	H_SETUNIQUE	20

typedef struct lineinfow {
	const wchar_t	*buffer;
	const wchar_t	*cursor;
	const wchar_t	*lastchar;
} LineInfoW;

typedef int	(*el_rfunc_t)(EditLine *, wchar_t *);

const wchar_t	*el_wgets(EditLine *, int *);
int		 el_wset(EditLine *, int, ...);
int		 el_wget(EditLine *, int, ...);
const LineInfoW	*el_wline(EditLine *);
int		 el_winsertstr(EditLine *, const wchar_t *);

typedef struct histeventW {
	int		 num;
	const wchar_t	*str;
} HistEventW;

typedef struct historyW HistoryW;

HistoryW *	history_winit(void);
void		history_wend(HistoryW *);
int		history_w(HistoryW *, HistEventW *, int, ...);

#ifdef __cplusplus
}
#endif

#endif /* _HISTEDIT_H_ */
